({
 "status": 0,
 "message": "ok",
 "total": 5,
 "results": [
  {
   "name": "岚渠火车站",
   "uid": "p107001",
   "address": "岚渠市新港区站前路1号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054001",
   "hotline": "0571-87054001",
   "location": {
    "lat": 30.2879,
    "lng": 120.174
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107001_1.jpg",
     "desc": "北出口"
    }
   ]
  },
  {
   "name": "湖滨路站（地铁2号线）",
   "uid": "p107002",
   "address": "岚渠市湖滨区湖滨路与环湖北路交叉口",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054002",
   "hotline": "0571-87054002",
   "location": {
    "lat": 30.2568,
    "lng": 120.1575
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107002_1.jpg",
     "desc": "A出口往渠湖"
    }
   ]
  },
  {
   "name": "鼓楼站（地铁1号线）",
   "uid": "p107003",
   "address": "岚渠市东城区鼓楼大街",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054003",
   "hotline": "0571-87054003",
   "location": {
    "lat": 30.2479,
    "lng": 120.1702
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107003_1.jpg",
     "desc": "A出口即到鼓楼"
    }
   ]
  },
  {
   "name": "岚渠汽车客运中心",
   "uid": "p107004",
   "address": "岚渠市东城区新华路1号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054004",
   "hotline": "0571-87054004",
   "location": {
    "lat": 30.2689,
    "lng": 120.1902
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107004_1.jpg",
     "desc": "长途与旅游专线"
    }
   ]
  },
  {
   "name": "湖滨游船码头",
   "uid": "p107005",
   "address": "岚渠市湖滨区湖滨路40号",
   "category": 107,
   "tag": "交通",
   "phone": "0571-87054005",
   "hotline": "0571-87054005",
   "location": {
    "lat": 30.2541,
    "lng": 120.1546
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p107005_1.jpg",
     "desc": "上岛游船"
    }
   ]
  }
 ]
})