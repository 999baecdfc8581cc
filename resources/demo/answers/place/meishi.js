({
 "status": 0,
 "message": "ok",
 "total": 5,
 "results": [
  {
   "name": "渠湖楼酒家",
   "uid": "p105001",
   "address": "岚渠市湖滨区湖滨路32号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051001",
   "hotline": "0571-87051001",
   "location": {
    "lat": 30.2579,
    "lng": 120.1582
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105001_1.jpg",
     "desc": "临湖老字号"
    },
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105001_2.jpg",
     "desc": "窗外湖景"
    }
   ]
  },
  {
   "name": "青石巷小笼馆",
   "uid": "p105002",
   "address": "岚渠市东城区青石巷21号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051002",
   "hotline": "0571-87051002",
   "location": {
    "lat": 30.2524,
    "lng": 120.1742
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105002_1.jpg",
     "desc": "现包现蒸"
    }
   ]
  },
  {
   "name": "渠江鱼鲜馆",
   "uid": "p105003",
   "address": "岚渠市渠江区沿江路88号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051003",
   "hotline": "0571-87051003",
   "location": {
    "lat": 30.2132,
    "lng": 120.1728
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105003_1.jpg",
     "desc": "江鲜家常菜"
    }
   ]
  },
  {
   "name": "岚坞农家菜",
   "uid": "p105004",
   "address": "岚渠市云溪区岚坞村15号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051004",
   "hotline": "0571-87051004",
   "location": {
    "lat": 30.2174,
    "lng": 120.1116
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105004_1.jpg",
     "desc": "茶园边的农家饭"
    }
   ]
  },
  {
   "name": "鼓楼面馆",
   "uid": "p105005",
   "address": "岚渠市东城区鼓楼大街16号",
   "category": 105,
   "tag": "美食",
   "phone": "0571-87051005",
   "hotline": "0571-87051005",
   "location": {
    "lat": 30.2478,
    "lng": 120.1679
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p105005_1.jpg",
     "desc": "一碗老城片儿面"
    }
   ]
  }
 ]
})